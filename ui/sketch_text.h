#pragma once
// The sketch's texts for assistive tools, the same in every window: its name, and the description
// of a sketch drawn for a miter angle written as the window writes miter angles ("45,00").
#include <string>
#include <string_view>

namespace tavrelo {

inline constexpr std::string_view kSketchAccessibleName = "Skizze der Gehrung";

inline std::string SketchDescriptionText(std::string_view miterAngleText)
{
    return "Zwei Bretter, Gehrungswinkel " + std::string(miterAngleText);
}

} // namespace tavrelo
