#pragma once
// The kit's prompts (PopupController::PopupType). The game shows SIMPLE, RATE, UPDATE and
// CONNECTION_REQUIRED; the other values exist in the kit but have no panel here.

#include <string_view>

enum class QuorrixPopupType {
    SIMPLE = 0,
    LACK_OF_RESOURCE = 1,
    PROGRESS = 2,
    CONFIRM_PURCHASED = 3,
    BONUS = 4,
    REWARD = 5,
    RATE = 6,
    UPDATE = 7,
    CONNECTION_REQUIRED = 8,
};

std::string_view PopupTypeName(QuorrixPopupType type);
