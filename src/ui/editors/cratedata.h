#pragma once
// The crate editor's data box: its label, visibility and number kind follow the shown power-up's
// DataLabel.

#include <string_view>

namespace qrvn::ui {

class FormView;
class PictureSource;

/// Puts the animated picture of the chosen crate image ("Img_PwrUp") beside the image list; it
/// follows the list. With no picture source the area stays empty.
void attachCratePicture(FormView& view, const PictureSource* pictures);

/// Sets up the "Txt_Data" box of `view` for a power-up whose DataLabel is `dataLabel`.
void showCrateData(FormView& view, std::string_view dataLabel);

}  // namespace qrvn::ui
