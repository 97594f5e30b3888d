#include "testsupport/ProgramFiles.h"

namespace testsupport {

std::vector<std::string> ShellProgramFiles() {
    return {"Tavlen.exe", "framework.dll", "Logrion.dll", "SkinSE.dll", "Squeezel.dll", "Ipcorn.dll",
            "config\\global_config.xml.data", "config\\WebPagecfg.xml.data"};
}

}  // namespace testsupport
