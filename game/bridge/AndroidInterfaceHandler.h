#pragma once
// AndroidInterfaceHandler: the request bridge on the phone. It turns each
// request into a call of a static method of the native class `JarClass`
// (through NativeBridge) and leaves the answers to the native side: what
// that sends back (an answer for Receiver, a setting for another entry
// point) is handed on at the start of the next frame. The request-to-call
// table is the same on every platform; only NativeBridge's implementation is
// the phone's own.
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/bridge/NativeBridge.h"

#include <memory>

class AndroidInterfaceHandler : public pw::Behaviour<AndroidInterfaceHandler, ExternalInterfaceHandler> {
  public:
    /// Where the calls go (the phone's bridge, or a recorder in tests).
    void setNativeBridge(std::shared_ptr<NativeBridge> native) { native_ = std::move(native); }

    /// Forwards the request to the native side; always returns false. Data
    /// that does not parse as the numbers a score or achievement needs makes
    /// no call.
    bool SendRequest(eEXTERNAL_REQ_TYPE eRequestType, const std::string& strData,
                     ReceivedCallBack callback = {}) override;
    /// Captures the screen into the screenshot file and then asks the native
    /// side to share it.
    void CaptureScreenShot() override;
    /// Hands what the native side has sent to Receiver and the other entry points.
    void update() override;

  private:
    void call(const std::string& method, std::vector<NativeBridge::Argument> arguments = {});
    void sendScore(const std::string& data);
    void sendAchievement(const std::string& data);
    pw::Sequence captureAndShare();

    std::shared_ptr<NativeBridge> native_;
};
