#pragma once
// What the home scene asks of the developer services kit: the version check and its prompts.
// The kit installs itself as the backend; without it the version counts as up to date and
// the prompts are only logged.

#include <string>

namespace MetaServices {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool IsUpToDate() = 0;
    virtual void ShowUpdatePopup() = 0;
    virtual void ShowInternetRequirePopup() = 0;
};

// Replaces the backend (not owned); nullptr restores the default.
void SetBackend(Backend* backend);

bool IsUpToDate();
void ShowUpdatePopup();
void ShowInternetRequirePopup();
// Whether the device has any network at all.
bool IsInternetReachable();

}  // namespace MetaServices
