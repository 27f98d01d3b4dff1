#pragma once
// The named requests a game component can send to the phone's services
// through the request bridge (ExternalInterfaceHandler), in their fixed order.
#include <string_view>

enum class eEXTERNAL_REQ_TYPE {
    Initialize,
    Show_Banner_Top_Ads,
    Show_Banner_Bottom_Ads,
    Show_FullScreen_Ads,
    Hide_Banner_Ads,
    Show_Video_Ads,
    Send_Score,
    Send_Achievement,
    Show_Score,
    Show_Achievement,
    RateApplication,
    ShowPopup,
    ApplicationQuit,
    ShareScreen,
    FirebaseAnalyticsScreen,
    FirebaseAnalyticsEvent,
};

/// The request's name as written above ("Show_Video_Ads"); "" for a value outside the list.
std::string_view requestName(eEXTERNAL_REQ_TYPE type);
