// A module that holds only resources (ResourceModule.rc), loaded by the resource-switching tests.
int FwTestResourceModuleMarker() { return 1; }
