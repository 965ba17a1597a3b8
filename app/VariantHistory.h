// VariantHistory: the variants computed in one run, which one is shown, and the steps back and forth.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "seepage/DamParams.h"
#include "seepage/Seepage.h"

// One computed variant.
struct Variant {
    int number = 0;    // as the window lists it, from 1
    std::string time;  // when it was computed, as the window shows it
    // As typed in the form or read from a file: what "Изменить данные…" offers and an export
    // writes, so that the batch completes it to `stored` again.
    DamParams entered;
    // Completed and checked, before the computation wrote its zero guards: what a restore stores.
    DamParams stored;
    SeepageResults results;
    std::string warning;  // the plausibility warning; empty when none
    int base = -1;        // the variant shown when this one was computed; -1 for none
};

// Undo and redo follow the variants as an editor follows its edits: a step back goes to the
// variant the shown one was made from, a step forward to the newest variant made from the shown
// one. Nothing is ever dropped: a variant made after steps back starts a new branch, and the
// old branch stays in the list, to be restored or compared. No toolkit: the window is a view.
class VariantHistory {
public:
    // A computed input made from the shown variant becomes the shown one. An input identical to
    // the shown variant's, bit for bit, is no new variant: nothing is added. Returns its index.
    int Add(const DamParams &entered, const DamParams &stored, const SeepageResults &results,
            const std::string &warning, const std::string &time);

    const std::vector<Variant> &Rows() const { return rows_; }
    int Size() const { return static_cast<int>(rows_.size()); }
    // The variant whose data are stored and shown; -1 before any, or while a failed computation's
    // data are stored.
    int Current() const { return current_; }
    // A restored variant is shown again; no row is added.
    void SetCurrent(int index);
    // The stored data are no variant (their computation failed); a step back returns to the
    // variant shown before.
    void Detach();

    std::optional<int> UndoTarget() const;
    std::optional<int> RedoTarget() const;

    // What row `index` changed against the row above it (none for the first row).
    struct Changes {
        bool type = false;
        std::vector<int> inputs;  // indexes into kInputFields
    };
    Changes ChangesFromPrevious(int index) const;

private:
    std::vector<Variant> rows_;
    int current_ = -1;
    int detachedFrom_ = -1;  // the variant shown before Detach()
};

// Whether two dams have the same type and the same nineteen inputs, bit for bit.
bool SameDam(const DamParams &a, const DamParams &b);

// What `now` changed against `before`: the type, and the inputs that now's type uses whose values
// differ bit for bit.
VariantHistory::Changes DamChanges(const DamParams &before, const DamParams &now);
