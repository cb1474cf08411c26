// Recording versions of the calls the Board makes to the window, profile and dialogs parts,
// so the model's tests can check which calls were made, in which order, with what.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Call {
    std::string name;
    std::vector<int> args;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Call& call);

// Every call in order. ShowTitle and FinishGame record the Board's width, height and moves
// as they are at the call; ResizeToClientArea records the width and height it lays out.
extern std::vector<Call> g_calls;
// Runs after each call has been recorded (empty: nothing).
extern std::function<void(const Call&)> g_afterCall;

inline Call InvalidateCellCall(int col, int row) {
    return {"InvalidateCell", {col, row}};
}
inline Call ResizeCall(int width, int height) {
    return {"ResizeToClientArea", {width, height}};
}
inline Call InvalidateBoardCall() {
    return {"InvalidateBoard", {}};
}
inline Call SaveBoardSizeCall(int width, int height) {
    return {"SaveBoardSize", {width, height}};
}
inline Call ShowTitleCall(int width, int height, int moves) {
    return {"ShowTitle", {width, height, moves}};
}
inline Call FinishGameCall(int width, int height, int moves) {
    return {"FinishGame", {width, height, moves}};
}
// What one NewGame of a valid size asks of the other parts, in its order.
inline std::vector<Call> NewGameCalls(int width, int height) {
    return {SaveBoardSizeCall(width, height), ResizeCall(width, height), InvalidateBoardCall(),
            ShowTitleCall(width, height, 0)};
}
