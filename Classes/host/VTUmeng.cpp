#include "host/VTUmeng.h"

#include "engine/bridge/host_bridge.h"
#include "host/HostClasses.h"

void VTUmeng::event(const std::string& name) {
    sendUmengMsg(name, UMengEvent);
}
void VTUmeng::beginLogPageView(const std::string& name) {
    sendUmengMsg(name, UMengBeginPage);
}
void VTUmeng::endLogPageView(const std::string& name) {
    sendUmengMsg(name, UMengEndPage);
}

// Not a JNItools call: a host without the method is passed over silently.
void VTUmeng::sendUmengMsg(const std::string& name, UMengEventType kind) {
    engine::bridge::callStaticVoid(host::kActivityClass, "sendMSG_UmengAnalytics", "(Ljava/lang/String;I)V",
                                   {name, static_cast<int>(kind)});
}
