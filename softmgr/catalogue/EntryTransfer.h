// What a catalogue entry needs of the file transfer library for its download task: its option,
// one job per step and the callback the jobs report to. Never copied with the entry: a copy starts
// without transfer objects.
#pragma once

#include <cstdint>

#include "ferrix/FtsInterface.h"

class CSoftwareEntry;

// The jobs' callback of one entry. FtsCallBack serves ordinary tasks, FtsDlgCallBack the forced
// upgrade of the main program whose progress the upgrade dialog shows.
class CEntryCallBack : public IFtsCallBack {
public:
    CEntryCallBack(CSoftwareEntry* entry, bool forcedUpgrade) : m_entry(entry), m_forcedUpgrade(forcedUpgrade) {}
    virtual ~CEntryCallBack() = default;
    int OnNotify(int status, FtsNotifyInfo* info) override;
    bool ForcedUpgrade() const { return m_forcedUpgrade; }

private:
    CSoftwareEntry* m_entry;
    bool m_forcedUpgrade;
};

struct EntryTransfer {
    static const int kSlots = 5;

    EntryTransfer() = default;
    EntryTransfer(const EntryTransfer&) {}
    EntryTransfer& operator=(const EntryTransfer&) { return *this; }

    IFtsOption* option = nullptr;
    IFtsTransferJob* jobs[kSlots] = {};
    CEntryCallBack* callback = nullptr;
    IFtsTransferJob* current = nullptr;
};
