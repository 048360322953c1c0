#include "task/CommicsForm.h"

#include "app/WindowNames.h"
#include "assets/AssetPaths.h"

using namespace toolkit;

CommicsForm::CommicsForm() : Form(windows::kCommics) {}

FormDesign CommicsForm::design() const
{
    FormDesign d;
    d.caption = QStringLiteral("Полоучите песенку");
    d.clientWidth = 11880;
    d.clientHeight = 8595;
    d.background = QStringLiteral(":/builtin/background.jpg");
    return d;
}

void CommicsForm::onLoad()
{
    AppPath = assets::appPath();
}

void CommicsForm::onUnload()
{
    // The task window does not hide itself here; its unloading takes it away.
    Form& menu = FormSet::current().named(windows::kOneForm);
    menu.load();
    menu.show();
}
