#include "menu/OneForm.h"

#include "app/WindowNames.h"
#include "assets/AssetPaths.h"
#include "toolkit/Controls.h"

using namespace toolkit;

OneForm::OneForm() : Form(windows::kOneForm) {}

FormDesign OneForm::design() const
{
    FormDesign d;
    d.caption = QStringLiteral("Зернита");
    d.clientWidth = 8970;
    d.clientHeight = 5955;
    d.background = QStringLiteral(":/builtin/title.jpg");
    const struct {
        TwipRect rect;
    } buttons[] = {{{720, 3390, 6180, 720}}, {{1560, 4245, 6225, 690}}, {{4290, 2400, 4125, 690}}, {{7185, 5280, 1590, 615}}};
    for (int k = 0; k < 4; ++k) {
        ControlDesign cell;
        cell.kind = ControlKind::Image;
        cell.name = QStringLiteral("i2");
        cell.index = k;
        cell.rect = buttons[k].rect;
        cell.stretch = true;
        cell.picture = QStringLiteral(":/builtin/label%1.jpg").arg(k);
        d.controls.push_back(cell);
    }
    return d;
}

void OneForm::wire()
{
    for (int k = 0; k < 4; ++k)
        connect(image(QStringLiteral("i2"), k), &Cell::clicked, this, &OneForm::i2_Click);
}

void OneForm::onLoad()
{
    AppPath = assets::appPath();
}

void OneForm::i2_Click(int index)
{
    FormSet& forms = FormSet::current();
    if (index == 1) {
        unload();
        forms.named(windows::kZernita).load();
        forms.named(windows::kZernita).show();
    }
    if (index == 0) {
        unload();
        forms.named(windows::kCommics).load();
        forms.named(windows::kCommics).show();
    }
    if (index == 3) {
        hide();
        unload();
    }
}
