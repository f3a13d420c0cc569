#pragma once

namespace pulsaro::ui {

// Dynamic properties by which a tool window's control asks the main window for the controls'
// context menu: the channel parameter sub-identifier it stands for, the value a selector resets
// to (a wheel knows its own), and, on a control's own actions, whether the menu lists them right
// under "&Reset" instead of above it.
inline constexpr const char* kParamSubProperty = "pulsaroParamSub";
inline constexpr const char* kParamDefaultProperty = "pulsaroParamDefault";
inline constexpr const char* kAfterResetProperty = "pulsaroAfterReset";

} // namespace pulsaro::ui
