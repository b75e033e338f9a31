#include "game/tools/UINumberSelect.h"

#include <string>

#include "engine/TextLabel.h"

void UINumberSelect::OnFirstFrame() {
    RefreshNumberText();
}

void UINumberSelect::RefreshNumberText() {
    if (numberText)
        numberText->SetText(std::to_string(current + 1));
}

void UINumberSelect::OnSelect() {
    onSelectNumber.Raise(current);
}

void UINumberSelect::ChangeNumber(int x) {
    current = maxIndex == 0 ? x : x % maxIndex;
    RefreshNumberText();
}

void UINumberSelect::IncNumber() {
    current = current + 1;
    if (maxIndex != 0 && current >= maxIndex)
        current = 0;
    RefreshNumberText();
}

void UINumberSelect::DecNumber() {
    current = maxIndex == 0 ? current - 1 : (current + maxIndex - 1) % maxIndex;
    RefreshNumberText();
}
