#pragma once

class QApplication;

namespace toolkit {

// One look for every window: the friendly font, translucent frames over the
// painted backgrounds, rounded buttons.
void applyStyle(QApplication& app);

}  // namespace toolkit
