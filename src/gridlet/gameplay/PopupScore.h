#pragma once

#include <string>

namespace gridlet::gameplay {

enum class ComboType { Streak = 0, Combo = 1, None = 2 };

/// What one line-clearing move earned, as the popup, the sound and analytics see it.
struct PopupScore {
    PopupScore(ComboType type, int score, int multiplier)
        : Type(type), Score(score), Multiplier(multiplier) {}

    ComboType Type;
    int Score;
    int Multiplier;

    std::string TypeString() const {
        switch (Type) {
            case ComboType::Streak:
                return "STREAK";
            case ComboType::Combo:
                return "COMBO";
            case ComboType::None:
                break;
        }
        return "";
    }
    friend bool operator==(const PopupScore&, const PopupScore&) = default;
};

}  // namespace gridlet::gameplay
