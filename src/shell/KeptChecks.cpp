// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/KeptChecks.h"

namespace orphanix {

// Carries the selection of the other files over to a rebuilt list: Of collects it from the old
// list, and ApplyTo sets it on the new one without clearing any selection found there.
KeptChecks KeptChecks::Of(const OtherFileList& list) {
    KeptChecks kept;
    if (list.SelectedCount() == 0) {
        return kept;
    }
    for (const OtherEntry& entry : list.Entries()) {
        if (!entry.selected) {
            continue;
        }
        if (entry.identity.Known()) {
            kept.identities_.Insert(entry.identity);
        } else {
            kept.paths_.insert(entry.Path());
        }
    }
    return kept;
}

bool KeptChecks::Holds(const OtherEntry& entry) const {
    // Uses the same test as Of, so an entry whose identity was known at only one of the two times
    // finds no match.
    return entry.identity.Known() ? identities_.Contains(entry.identity)
                                  : paths_.find(entry.Path()) != paths_.end();
}

void KeptChecks::ApplyTo(OtherFileList& list) const {
    if (identities_.Empty() && paths_.empty()) {
        return;
    }
    for (int i = 0; i < list.ListCount(); ++i) {
        if (!list.Selected(i) && Holds(list.At(i))) {
            list.SetSelected(i, true);
        }
    }
}

}  // namespace orphanix
