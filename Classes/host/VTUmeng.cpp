#include "host/VTUmeng.h"

#include "engine/base/log.h"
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

void VTUmeng::sendUmengMsg(const std::string& name, UMengEventType kind) {
    if (!engine::bridge::callStaticVoid(host::kActivityClass, "sendMSG_UmengAnalytics",
                                        "(Ljava/lang/String;I)V", {name, static_cast<int>(kind)}))
        engine::log("jni:此方法不存在");
}
