#include "game/tools/UINumberSelect.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/TextLabel.h"

void UINumberSelect::OnFirstFrame() {
    RefreshNumberText();
}

void UINumberSelect::RefreshNumberText() {
    if (numberText)
        numberText->SetText(std::to_string(static_cast<long long>(current) + 1));
}

void UINumberSelect::OnSelect() {
    onSelectNumber.Raise(current);
}

void UINumberSelect::ChangeNumber(int x) {
    current = maxIndex == 0 ? x : x % maxIndex;
    RefreshNumberText();
}

// The steps work in 64 bits: an index near the ends of the int range stays there instead of
// wrapping round to the other end.
void UINumberSelect::IncNumber() {
    const long long next = static_cast<long long>(current) + 1;
    if (maxIndex != 0 && next >= maxIndex)
        current = 0;
    else
        current = static_cast<int>(std::min<long long>(next, std::numeric_limits<int>::max()));
    RefreshNumberText();
}

void UINumberSelect::DecNumber() {
    const long long index = current;
    current =
        maxIndex == 0
            ? static_cast<int>(std::max<long long>(index - 1, std::numeric_limits<int>::min()))
            : static_cast<int>((index + maxIndex - 1) % maxIndex);
    RefreshNumberText();
}
