#pragma once
// Start-up hook of the save codec. The codec has a single fixed configuration (SaveSerializer),
// so there is nothing to build; the hook only reports that it is in place, once per process.
class MessagePackInitializer {
public:
    static void Initialize();
};
