#pragma once

#include "toolkit/Form.h"

// The title window: four picture buttons that open the song task, open the
// picture puzzle, tell about the program and end it.
class OneForm : public toolkit::Form {
    Q_OBJECT
public:
    OneForm();

    QString AppPath;

protected:
    toolkit::FormDesign design() const override;
    void wire() override;
    void onLoad() override;

private:
    void i2_Click(int index);
};
