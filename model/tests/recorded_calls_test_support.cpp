// The recording definitions of the later parts' calls, linked only into the model's tests.
#include "recorded_calls_test_support.h"

#include "board.h"

// The functions the Board calls in other parts are defined here to build a Call and pass it to
// Record, which logs it and then runs the test's hook.
std::vector<Call> g_calls;
std::function<void(const Call&)> g_afterCall;

namespace {

void Record(Call call) {
    // Stores a copy; the hook gets the parameter, not an element of g_calls, so its reference
    // survives a hook that clears or grows the log.
    g_calls.push_back(call);
    if (g_afterCall) g_afterCall(call);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.name << "(";
    // The separator precedes all arguments but the first: InvalidateCell(1, 2), InvalidateBoard().
    for (std::size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

void InvalidateCell(std::int16_t col, std::int16_t row) {
    Record(InvalidateCellCall(col, row));
}
void ResizeToClientArea() {
    Record(ResizeCall(g_board.width, g_board.height));
}
void InvalidateBoard() {
    Record(InvalidateBoardCall());
}
void SaveBoardSize(std::int16_t width, std::int16_t height) {
    Record(SaveBoardSizeCall(width, height));
}
void Board::ShowTitle() {
    Record(ShowTitleCall(width, height, moves));
}
void Board::FinishGame() {
    Record(FinishGameCall(width, height, moves));
}
