/*
 * Lists the shell program's executable, libraries and packed configuration files, as paths
 * relative to the program folder.
 */
#include "testsupport/ProgramFiles.h"

namespace testsupport {

std::vector<std::string> ShellProgramFiles() {
    return {"Tavlen.exe", "framework.dll", "Logrion.dll", "SkinSE.dll", "Squeezel.dll", "Ipcorn.dll", "k9sdk.dll", "cximage.dll",
            "config\\global_config.xml.data", "config\\WebPagecfg.xml.data", "config\\config.xml.data"};
}

}  // namespace testsupport
