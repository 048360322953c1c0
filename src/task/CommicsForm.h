#pragma once

#include "toolkit/Form.h"

// The song task window.
class CommicsForm : public toolkit::Form {
    Q_OBJECT
public:
    CommicsForm();

    QString AppPath;

protected:
    toolkit::FormDesign design() const override;
    void onLoad() override;
    void onUnload() override;
};
