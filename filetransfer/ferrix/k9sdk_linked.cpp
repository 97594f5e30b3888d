/*
 * Binds the job entry table to the linked NewConfig, NewConnection and NewPacker.
 */
#include "k9sdk_entries.h"

namespace ferrix {

const K9SdkEntries& LinkedK9Sdk() {
    static const K9SdkEntries entries = {NewConfig, NewConnection, NewPacker};
    return entries;
}

}  // namespace ferrix
