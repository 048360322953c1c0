#pragma once

#include "toolkit/Form.h"

// The picture puzzle window.
class ZernitaForm : public toolkit::Form {
    Q_OBJECT
public:
    ZernitaForm();

    QString AppPath;

protected:
    toolkit::FormDesign design() const override;
    void onLoad() override;
    void onUnload() override;
};
