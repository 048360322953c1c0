#pragma once

namespace toolkit {
class FormSet;
}

// Teaches a form set the program's three windows.
void defineWindows(toolkit::FormSet& set);
