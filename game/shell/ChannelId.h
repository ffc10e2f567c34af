// The distribution-channel id of the two portal builds ("qzv" and "xjq"),
// read from what each portal's client leaves in the registry. The id goes
// with the online requests as "&channelid=".
#pragma once
#include <string>

// By the build's version suffix, without regard to case; any other build
// returns false and leaves the channel id alone.
bool LookUpChannelId(std::string& channelId);
// The folder in the classes root's "...\Gamequay\1.2\Preferences\MainApp"
// default value, its "catalog/coreinfo.cfg" ini file, section and key "TPS".
bool GetGamequayChannelId(std::string& channelId);
// The number in "ChannelID" of the local machine's "SOFTWARE\Playmarsh\300".
bool GetPlaymarshChannelId(std::string& channelId);
