/*
 * Simulates colour vision deficiencies and measures how different two colours look. Colours enter
 * as sRGB and are made linear before any matrix or weighted sum is applied, because those hold
 * only for linear light. The distance path simulates both colours, converts them to Lab and
 * compares them there; the contrast path needs only luminance. The functions keep no changing
 * state, so they can be called in any order.
 */
#include "game/core/ColourVision.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ColourVision {

namespace {

// Rows act on linear (r, g, b); Machado et al. 2009, severity 1.0.
const glm::mat3& matrixOf(Vision vision) {
    // glm matrices are column-major: each glm::vec3 below is one column.
    static const glm::mat3 protan = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,  //
                                                             0.114503f, 0.786281f, 0.099216f,   //
                                                             -0.003882f, -0.048116f, 1.051998f));
    // The rows of these matrices add up to 1 within rounding, here 0.367322 + 0.860646 - 0.227968
    // = 1, so greys and white keep their colour in the simulation.
    static const glm::mat3 deutan = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,  //
                                                             0.280085f, 0.672501f, 0.047413f,   //
                                                             -0.011820f, 0.042940f, 0.968881f));
    static const glm::mat3 tritan = glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f,  //
                                                             -0.078411f, 0.930809f, 0.147602f,   //
                                                             0.004733f, 0.691367f, 0.303900f));
    static const glm::mat3 identity(1.f);
    switch (vision) {
        case Vision::Protanopia: return protan;
        case Vision::Deuteranopia: return deutan;
        case Vision::Tritanopia: return tritan;
        case Vision::Normal: break;
    }
    return identity;
}

glm::vec3 linear(glm::vec3 c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.f;
}

}  // namespace

std::string_view name(Vision vision) {
    switch (vision) {
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Tritanopia: return "tritanopia";
        case Vision::Normal: break;
    }
    return "normal";
}

float toLinear(float c) {
    // Mid grey 0.5 becomes about 0.214. Negative input takes the straight branch, so pow never
    // sees a negative base.
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float toSrgb(float c) {
    c = glm::clamp(c, 0.f, 1.f);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

glm::vec3 simulate(glm::vec3 srgb, Vision vision) {
    if (vision == Vision::Normal) return srgb;
    // The clamp is needed because the matrices can leave the range: pure red under tritanopia
    // gives a red of 1.255528, and pure green gives -0.076749.
    const glm::vec3 seen = glm::clamp(matrixOf(vision) * linear(srgb), glm::vec3(0), glm::vec3(1));
    return {toSrgb(seen.r), toSrgb(seen.g), toSrgb(seen.b)};
}

glm::vec3 toLab(glm::vec3 srgb) {
    const glm::vec3 l = linear(srgb);
    const glm::vec3 xyz(0.4124564f * l.r + 0.3575761f * l.g + 0.1804375f * l.b,
                        0.2126729f * l.r + 0.7151522f * l.g + 0.0721750f * l.b,
                        0.0193339f * l.r + 0.1191920f * l.g + 0.9503041f * l.b);
    // These are the row sums of the matrix above, so sRGB white gives three ratios of 1 and lands
    // on L = 100, a = b = 0 within rounding.
    const glm::vec3 white(0.95047f, 1.f, 1.08883f);
    // A cube root with a straight line near zero; the two meet at t = (6/29)^3, where both give
    // 6/29. Black gives 4/29, hence L = 116 * 4/29 - 16 = 0.
    auto f = [](float t) {
        constexpr float d = 6.f / 29.f;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.f / 29.f;
    };
    const float fx = f(xyz.x / white.x), fy = f(xyz.y / white.y), fz = f(xyz.z / white.z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float deltaE2000(glm::vec3 lab1, glm::vec3 lab2) {
    const float L1 = lab1.x, a1 = lab1.y, b1 = lab1.z;
    const float L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
    const float pow25_7 = 6103515625.f;  // 25^7
    const float Cbar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const float Cbar7 = std::pow(Cbar, 7.f);
    // G falls from 0.5 for greys towards 0 for strong colours, so a is stretched by up to half
    // near the grey axis.
    const float G = 0.5f * (1 - std::sqrt(Cbar7 / (Cbar7 + pow25_7)));
    const float a1p = (1 + G) * a1, a2p = (1 + G) * a2;
    const float C1p = std::hypot(a1p, b1), C2p = std::hypot(a2p, b2);
    auto hue = [](float b, float a) {
        if (a == 0 && b == 0) return 0.f;
        float h = std::atan2(b, a) * 180.f / std::numbers::pi_v<float>;
        return h < 0 ? h + 360.f : h;
    };
    const float h1p = hue(b1, a1p), h2p = hue(b2, a2p);
    const float dLp = L2 - L1, dCp = C2p - C1p;
    float dhp = 0;
    // Takes the short way round the hue circle: from 350 to 20 the raw difference is -330, which
    // becomes 30. A grey has no hue, so its difference stays 0.
    if (C1p * C2p != 0) {
        dhp = h2p - h1p;
        if (dhp > 180) dhp -= 360;
        else if (dhp < -180) dhp += 360;
    }
    const float dHp = 2 * std::sqrt(C1p * C2p) * std::sin(radians(dhp / 2));
    const float Lbp = (L1 + L2) / 2, Cbp = (C1p + C2p) / 2;
    // With a grey its hue is 0, so the sum is already the other colour's hue. Otherwise the mean
    // lies on the shorter arc: 350 and 20 give (370 - 360) / 2 = 5, not 185.
    float hbp = h1p + h2p;
    if (C1p * C2p != 0) {
        if (std::abs(h1p - h2p) <= 180) hbp = (h1p + h2p) / 2;
        else if (h1p + h2p < 360) hbp = (h1p + h2p + 360) / 2;
        else hbp = (h1p + h2p - 360) / 2;
    }
    const float T = 1 - 0.17f * std::cos(radians(hbp - 30)) + 0.24f * std::cos(radians(2 * hbp)) +
                    0.32f * std::cos(radians(3 * hbp + 6)) - 0.20f * std::cos(radians(4 * hbp - 63));
    const float dTheta = 30 * std::exp(-std::pow((hbp - 275) / 25, 2.f));
    const float Cbp7 = std::pow(Cbp, 7.f);
    const float RC = 2 * std::sqrt(Cbp7 / (Cbp7 + pow25_7));
    const float SL = 1 + 0.015f * (Lbp - 50) * (Lbp - 50) / std::sqrt(20 + (Lbp - 50) * (Lbp - 50));
    const float SC = 1 + 0.045f * Cbp;
    const float SH = 1 + 0.015f * Cbp * T;
    const float RT = -std::sin(radians(2 * dTheta)) * RC;
    const float l = dLp / SL, c = dCp / SC, h = dHp / SH;
    // RT couples chroma and hue, most strongly near a mean hue of 275. Its size stays below 2 (at
    // most 2 * sin 60°, about 1.73), so the sum under the root cannot turn negative through that
    // term.
    return std::sqrt(l * l + c * c + h * h + RT * c * h);
}

float distance(glm::vec3 a, glm::vec3 b, Vision vision) {
    return deltaE2000(toLab(simulate(a, vision)), toLab(simulate(b, vision)));
}

float luminance(glm::vec3 srgb) {
    const glm::vec3 l = linear(srgb);
    return 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
}

float contrastRatio(glm::vec3 a, glm::vec3 b) {
    const float la = luminance(a), lb = luminance(b);
    // Taking max and min makes the order of the arguments irrelevant, and 0.05 keeps the divisor
    // above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace ColourVision
