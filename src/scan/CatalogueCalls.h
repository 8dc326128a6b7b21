// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orphanix {

// What the scan asks of the other-files catalogue after it has rebuilt the used
// media. The catalogue itself reruns the scan (sub-folder option, trim option),
// so the composition root hands this in to break the cycle.
class CatalogueCalls {
  public:
    virtual ~CatalogueCalls() = default;

    virtual void UpdateUnusedFileSpec() = 0;
    virtual void GetRPPSubFolder() = 0;
    virtual void AddFolder() = 0;
    virtual void UpdateSelCounter() = 0;
    virtual void UpdateSubFolder() = 0;
    virtual void UpdateSizes() = 0;
    virtual void ActivateSubFolderControls(bool active) = 0;
};

}  // namespace orphanix
