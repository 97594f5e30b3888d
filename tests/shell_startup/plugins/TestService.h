// The object every test plug-in hands out: who answered, for which name, from which file.
#pragma once

class ITestService {
public:
    virtual const char* PluginName() = 0;
    virtual const char* LastObjectName() = 0;
    virtual const char* LastParam() = 0;
    virtual const char* ModulePath() = 0;

protected:
    ~ITestService() {}
};
