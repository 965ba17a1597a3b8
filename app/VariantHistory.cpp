// The variants of a run: adding, the shown one, the steps back and forth, the changes row to row.
#include "VariantHistory.h"

#include <bit>
#include <cstdint>

namespace {

// The same bits: a variant differs even by the last digit, and -0 from 0.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

// Checks the type first and then each input through SameBits, returning at the first difference.
bool SameDam(const DamParams &a, const DamParams &b) {
    if (a.DamType != b.DamType) return false;
    for (const InputField &f : kInputFields)
        if (!SameBits(a.*f.member, b.*f.member)) return false;
    return true;
}

int VariantHistory::Add(const DamParams &entered, const DamParams &stored, const SeepageResults &results,
                        const std::string &warning, const std::string &time) {
    // Both the entered and the stored dam must match, and only the current row is compared:
    // re-entering an older variant, or the same completed dam typed differently, adds a row.
    if (current_ >= 0 && SameDam(rows_[std::size_t(current_)].entered, entered) &&
        SameDam(rows_[std::size_t(current_)].stored, stored))
        return current_;
    Variant v;
    v.number = Size() + 1;
    v.time = time;
    v.entered = entered;
    v.stored = stored;
    v.results = results;
    v.warning = warning;
    // After Detach() the variant shown before the failed computation becomes the base, so a step
    // back from the new variant skips the failed data.
    v.base = current_ >= 0 ? current_ : detachedFrom_;
    rows_.push_back(v);
    current_ = Size() - 1;
    // Detached state ends once a variant is current again.
    detachedFrom_ = -1;
    return current_;
}

void VariantHistory::SetCurrent(int index) {
    // An out-of-range index is ignored, and the current variant and detached state stay as they
    // were.
    if (index < 0 || index >= Size()) return;
    current_ = index;
    detachedFrom_ = -1;
}

void VariantHistory::Detach() {
    if (current_ >= 0) detachedFrom_ = current_;
    current_ = -1;
}

std::optional<int> VariantHistory::UndoTarget() const {
    // While detached, the step back goes to the variant shown before Detach(); otherwise it goes
    // to the current row's base, with none for a first variant.
    if (current_ < 0) return detachedFrom_ >= 0 ? std::optional<int>(detachedFrom_) : std::nullopt;
    const int base = rows_[std::size_t(current_)].base;
    return base >= 0 ? std::optional<int>(base) : std::nullopt;
}

std::optional<int> VariantHistory::RedoTarget() const {
    if (current_ < 0) return std::nullopt;
    // Searching from the end means the newest row made from the current one wins: if rows 1 and 3
    // both have base 0, redo from 0 goes to 3.
    for (int i = Size() - 1; i > current_; --i)
        if (rows_[std::size_t(i)].base == current_) return i;
    return std::nullopt;
}

VariantHistory::Changes VariantHistory::ChangesFromPrevious(int index) const {
    // Compares with the row above in list order, not with the base; index 0 and any index out of
    // range give no changes.
    if (index <= 0 || index >= Size()) return {};
    return DamChanges(rows_[std::size_t(index - 1)].stored, rows_[std::size_t(index)].stored);
}

VariantHistory::Changes DamChanges(const DamParams &before, const DamParams &now) {
    VariantHistory::Changes changes;
    changes.type = now.DamType != before.DamType;
    for (int n = 0; n < kInputCount; ++n) {
        const auto member = kInputFields[std::size_t(n)].member;
        // Inputs the new type hides are skipped; an input the old type hid but the new one shows
        // is still reported when its bits differ.
        if (!FieldVisibleForType(n + 1, now.DamType)) continue;
        if (!SameBits(now.*member, before.*member)) changes.inputs.push_back(n);
    }
    return changes;
}
