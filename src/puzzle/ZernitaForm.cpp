#include "puzzle/ZernitaForm.h"

#include "app/WindowNames.h"
#include "assets/AssetPaths.h"

using namespace toolkit;

ZernitaForm::ZernitaForm() : Form(windows::kZernita) {}

FormDesign ZernitaForm::design() const
{
    FormDesign d;
    d.caption = QStringLiteral("Собери зерниту!");
    d.clientWidth = 11880;
    d.clientHeight = 8595;
    d.background = QStringLiteral(":/builtin/background.jpg");
    return d;
}

void ZernitaForm::onLoad()
{
    AppPath = assets::appPath();
    setCaption(QStringLiteral("Выбери картинку"));
}

void ZernitaForm::onUnload()
{
    hide();
    Form& menu = FormSet::current().named(windows::kOneForm);
    menu.load();
    menu.show();
}
