/*
 * Registers one factory with the form set for each of the three window names; each factory makes a
 * new form of that window's type.
 */
#include "app/Windows.h"

#include "menu/OneForm.h"
#include "puzzle/ZernitaForm.h"
#include "task/CommicsForm.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/WindowNames.h"

void defineWindows(toolkit::FormSet& set)
{
    set.define(windows::kOneForm, [] { return std::make_unique<OneForm>(); });
    set.define(windows::kZernita, [] { return std::make_unique<ZernitaForm>(); });
    set.define(windows::kCommics, [] { return std::make_unique<CommicsForm>(); });
}
