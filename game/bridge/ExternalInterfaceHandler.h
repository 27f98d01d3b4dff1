#pragma once
// ExternalInterfaceHandler: the one request bridge between the game and the
// phone's services (advertisements, leaderboards, achievements, rating,
// sharing, analytics, the exit prompt). A component sends a named request
// with a text argument and, optionally, a callback; the answer comes back
// later as a text ("VideoAds_true": a kind and a result joined by "_") through
// Receiver, which hands it to the one pending callback.
//
// This base class answers every request itself with simulated answers: it is
// the bridge wherever no native side exists (the desktop, tests). The desktop
// settings choose the answers of the advertisement requests (see
// SimulatedAnswers), so every path that depends on an answer can be played.
// AndroidInterfaceHandler forwards requests to the phone instead.
//
// The bridge lives on its own object, "ExternalInterfaceHandler", made on
// first use of Instance() and kept across scene loads. Everything runs on
// the game thread.
#include "engine/object/World.h"
#include "game/bridge/eEXTERNAL_REQ_TYPE.h"

#include <functional>
#include <string>
#include <vector>

class ExternalInterfaceHandler : public pw::Behaviour<ExternalInterfaceHandler> {
  public:
    /// An answer's receiver: (type and data of the request that registered
    /// it, the result). Make one with callBack(component, &T::Method).
    using ReceivedCallBack =
        std::function<void(eEXTERNAL_REQ_TYPE eRequestType, const std::string& strRequestedData,
                           const std::string& result)>;

    /// What the simulated advertisements do.
    enum class SimulatedAnswers {
        Watch,  // the player watches to the end: "…_true"
        Skip,   // the player closes it early: "…_false"
        Fail,   // no advertisement loads: no answer ever comes
    };

    static inline pw::Handle<ExternalInterfaceHandler> mInstance;
    /// Set once the Initialize request has been handled.
    static inline bool mIsInitialized = false;
    /// Delivered by the native side; kept only.
    static inline std::string mstrMainActivityClassName;
    /// The answers of the simulated advertisements (the desktop's --ads setting).
    static inline SimulatedAnswers simulatedAnswers = SimulatedAnswers::Watch;
    /// Shows the game's own exit prompt; the desktop's stand-in for the
    /// phone's. Set by the game's scene registration.
    static inline std::function<void()> exitPrompt;

    /// The pending callback (at most one) and the request that set it.
    ReceivedCallBack OnCallBack;
    std::string mPrevRequestedData;
    eEXTERNAL_REQ_TYPE mePrevRequestedType = eEXTERNAL_REQ_TYPE::Initialize;
    /// The file ShareScreen shares.
    std::string mstrScreenshotPath;

    /// The live bridge; the first call makes it (on the phone an
    /// AndroidInterfaceHandler, elsewhere this base class).
    static ExternalInterfaceHandler& Instance();

    /// A callback that calls `method` of `component`, or nothing once the component is gone.
    template <class T>
    static ReceivedCallBack callBack(T& component,
                                     void (T::*method)(eEXTERNAL_REQ_TYPE, const std::string&, const std::string&)) {
        return [h = pw::Handle<T>(&component), method](eEXTERNAL_REQ_TYPE type, const std::string& data,
                                                       const std::string& result) {
            if (T* c = h.get()) (c->*method)(type, data, result);
        };
    }

    void awake() override;

    /// Sends a request. A callback replaces the pending one and remembers
    /// this request's type and data; none leaves the pending one in place.
    /// The base answers at once, through Receiver, before returning true.
    virtual bool SendRequest(eEXTERNAL_REQ_TYPE eRequestType, const std::string& strData,
                             ReceivedCallBack callback = {});
    /// An answer from the native side: ignored with no callback pending;
    /// otherwise the callback is cleared and then called once with the
    /// result the answer carries.
    virtual void Receiver(const std::string& status);
    /// Takes a picture of the screen; the base only logs and discards it.
    virtual void CaptureScreenShot();

    // Other entry points of the native side, each with one text.
    void SetExternalPreferences(const std::string& pStr);
    void SetMainActivityClassName(const std::string& pStr);
    void ScreenShotPath(const std::string& pPath);

    /// Adds the pending callback's request, if any.
    void describe(nlohmann::json& out) const override;

  protected:
    /// Remembers `callback` with its request (when given).
    void rememberCallBack(eEXTERNAL_REQ_TYPE type, const std::string& data, ReceivedCallBack callback);
    /// Marks the bridge initialised and sets where screenshots go.
    void Initialise();

  private:
    pw::Sequence discardScreenShot();
    void simulateAdvertisement(const char* kind);
};

/// Splits `text` at every `separator`, keeping empty pieces ("a__b" → a, "", b).
std::vector<std::string> splitAnswer(const std::string& text, char separator = '_');
