/*
 * Every call fetches the record anew through ContributableState(), so nothing is cached here and a
 * replaced record takes effect at once. Without a record the getters fall back to 0 or an empty
 * list, and the setters drop the value silently.
 */
#include "game_objects/contract/base_contributable.h"

namespace GameObjects {

int BaseContributable::Grade() const {
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->grade : 0;
}

// The grade is stored as given, without a range check; one above the maximum still satisfies
// IsMaxGrade(), which compares with >=.
void BaseContributable::SetGrade(int grade) {
    if (Store::BaseContributableState* state = ContributableState()) state->grade = grade;
}

int BaseContributable::MaxGrade() const {
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->maxGrade : 0;
}

void BaseContributable::SetMaxGrade(int maxGrade) {
    if (Store::BaseContributableState* state = ContributableState()) state->maxGrade = maxGrade;
}

std::vector<int32_t> BaseContributable::Contributions() const {
    const Store::BaseContributableState* state = ContributableState();
    return state ? state->contributions : std::vector<int32_t>{};
}

void BaseContributable::SetContributions(std::vector<int32_t> contributions) {
    if (Store::BaseContributableState* state = ContributableState()) state->contributions = std::move(contributions);
}

}  // namespace GameObjects
