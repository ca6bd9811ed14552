#pragma once
// Flat push buttons. A flat QPushButton draws no frame at all until pressed, so it reads as plain
// text; ours keep a thin outline and show hover and press, without the raised look.

#include <QPushButton>

namespace qrvn::ui {

inline void setFlatLook(QPushButton* button, bool flat)
{
    button->setFlat(false);
    button->setStyleSheet(flat ? QStringLiteral("QPushButton { border: 1px solid palette(dark); border-radius: 2px;"
                                                " padding: 3px 10px; background: transparent; min-width: 4em; }"
                                                "QPushButton:hover { background: palette(midlight); }"
                                                "QPushButton:pressed { background: palette(mid); }"
                                                "QPushButton:focus { border-color: palette(highlight); }"
                                                "QPushButton:disabled { border-color: palette(mid); }")
                               : QString());
}

}  // namespace qrvn::ui
