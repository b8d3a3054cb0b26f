#pragma once

#include <string>

// Kinds of analytics reports the host forwards to its analytics service.
enum UMengEventType { UMengEvent = 0, UMengBeginPage = 1, UMengEndPage = 2 };

// Analytics reports, forwarded to the host ("sendMSG_UmengAnalytics").
class VTUmeng {
public:
    static void event(const std::string& name);
    static void beginLogPageView(const std::string& name);
    static void endLogPageView(const std::string& name);
    static void sendUmengMsg(const std::string& name, UMengEventType kind);
};
