// Where the update client stages downloads, relative to the program folder, and the files it
// keeps there of its own. No listed file may land on one of these: each is read whole or vouches
// for what is staged beside it.
#pragma once

// The update list's staging folder, which the patch installer installs from.
const char kUpdateStaging[] = "/updatetemp";
// The folder of the fetched list and of the marker, under kUpdateStaging.
const char kUpdateStagingConfig[] = "/updatetemp/config";
// The update list as fetched, read whole by the parse and by the patch installer.
const char kFetchedUpdateList[] = "/updatetemp/config/update.xml";
// The marker written last: its presence says every selected file arrived.
const char kStagingComplete[] = "/updatetemp/config/ready4copy";
// A new patch installer, moved from kUpdateStaging to the program folder before the marker.
const char kNewInstaller[] = "/Mendrow.exe";
// The patch installer's saved copies of the files it replaces, which it puts back on a failure.
const char kInstallerBackup[] = "/updatebackup";

// The configuration list's staging folder, there only while a configuration update runs.
const char kConfigStaging[] = "/updateconfigtemp";
// The configuration list as fetched, read whole by the parse and again by the copy step.
const char kFetchedConfigList[] = "/updateconfigtemp/config_update.xml";
