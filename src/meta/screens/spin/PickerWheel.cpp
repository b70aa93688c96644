/*
 * Lays weighted pieces around a disc, draws a winner for each spin and turns the disc until that
 * piece is under the pointer. Setup runs once, from Start or the first Spin, and produces the
 * angles and running weights that the later steps rely on. Spin settles the winner and the stop
 * angle before the disc moves; the tween only plays the result out, and its completion hands the
 * winning piece to the caller's callback.
 */
#include "meta/screens/spin/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/UserData.h"

namespace {
float ZAngle(const engine::Transform* t) { return t->localEulerAngles().z; }
void SetZAngle(engine::Transform* t, float degrees) { t->SetLocalEulerAngles({0.0f, 0.0f, degrees}); }
}  // namespace

void PickerWheel::Awake() { rand.seed(engine::Random::Gen()()); }

void PickerWheel::Start() { InitializeWheelPieces(); }

void PickerWheel::InitializeWheelPieces() {
    // Both Start and Spin call this; without the guard the pieces and lines would be drawn twice.
    if (_initialized) return;
    _initialized = true;
    const int n = static_cast<int>(wheelPieces.size());
    if (n < piecesMin || n > piecesMax)
        engine::Log::Warning("[ PickerWheelwheel ]  pieces length must be between " + std::to_string(piecesMin) +
                             " and " + std::to_string(piecesMax));
    if (n == 0) return;
    // Whole-number division, so the pieces close the circle exactly only for counts that divide
    // 360. Eight pieces give 45, a half of 22.5 and a padded half of 16.875.
    pieceAngle = 360 / n;
    halfPieceAngle = static_cast<float>(pieceAngle) / 2.0f;
    halfPieceAngleWithPaddings = 0.75f * halfPieceAngle;
    if (PickerWheelTransform) PickerWheelTransform->transform()->SetLocalScale(glm::vec3(wheelSize));
    SetupAudio();
    Generate();
    CalculateWeightsAndIndices();
    if (nonZeroChancesIndices.empty()) engine::Log::Error("You can't set all pieces chance to zero");
}

void PickerWheel::SetupAudio() {
    if (audioSource) audioSource->volume = volume;
}

engine::GameObject* PickerWheel::InstantiatePiece() {
    if (!wheelPiecePrefab || !wheelPiecesParent) return nullptr;
    return wheelPiecePrefab(wheelPiecesParent->transform());
}

void PickerWheel::Generate() {
    // Pieces shrink from their largest at piecesMin pieces to their smallest at piecesMax.
    const int n = static_cast<int>(wheelPieces.size());
    const float span = static_cast<float>(piecesMax - piecesMin);
    // With limits 2 and 12, seven pieces give t = 0.5 and the size halfway between, 112.5 by
    // 179.5. The clamp keeps counts outside the limits at the nearest end size.
    const float t = span > 0 ? std::clamp(static_cast<float>(n - piecesMin) / span, 0.0f, 1.0f) : 0.0f;
    _pieceSize = glm::mix(pieceMinSize, pieceMaxSize, 1.0f - t);
    for (int i = 0; i < n; ++i) DrawPiece(i);
}

void PickerWheel::DrawPiece(int index) {
    WheelPiece& piece = wheelPieces[static_cast<std::size_t>(index)];
    engine::GameObject* copy = InstantiatePiece();
    if (copy) {
        piece.mainRect = copy->GetComponent<engine::RectTransform>();
        if (copy->transform()->childCount() > 0)
            if (auto* first = copy->transform()->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>())
                first->SetSizeDelta(_pieceSize);
    }
    piece.InitializeSkin();
    if (piece.mainRect && piece.mainRect->transform()->childCount() > 0) {
        engine::Transform* normal = piece.mainRect->transform()->GetChild(0);
        // Amount, icon and label are found by child position, so the prefab's order matters; with
        // fewer than three children none of them is filled in.
        if (normal->childCount() > 2) {
            if (auto* amount = normal->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                amount->SetText(std::to_string(piece.Amount));
            if (auto* icon = normal->GetChild(1)->gameObject()->GetComponent<engine::Image>())
                icon->SetSprite(piece.Icon ? piece.Icon : defaultSprite);
            if (auto* label = normal->GetChild(2)->gameObject()->GetComponent<engine::Text>())
                label->SetText(piece.Label);
        }
    }
    // Clockwise on screen from the top: piece i at pieceAngle * i, its separator half a piece on.
    if (linePrefab && linesParent) {
        engine::GameObject* line = linePrefab(linesParent->transform());
        // Negative z turns clockwise. With eight pieces, piece 2 sits at -90 and its separator at
        // -112.5.
        SetZAngle(line->transform(), -(static_cast<float>(pieceAngle * index) + halfPieceAngle));
    }
    if (copy) SetZAngle(copy->transform(), -static_cast<float>(pieceAngle * index));
}

void PickerWheel::CalculateWeightsAndIndices() {
    accumulatedWeight = 0.0;
    nonZeroChancesIndices.clear();
    for (std::size_t i = 0; i < wheelPieces.size(); ++i) {
        WheelPiece& piece = wheelPieces[i];
        // Each piece stores the running total, not its own chance: chances 10, 0 and 30 give
        // weights 10, 10 and 40.
        accumulatedWeight += piece.Chance;
        piece._weight = accumulatedWeight;
        piece.Index = static_cast<int>(i);
        if (piece.Chance > 0) nonZeroChancesIndices.push_back(static_cast<int>(i));
    }
}

int PickerWheel::GetRandomPieceIndex() {
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rand) * accumulatedWeight;
    // The first piece whose running total reaches r wins. With totals 10, 10 and 40, r = 25 gives
    // piece 2, and piece 1 cannot win because piece 0 reaches the same total first.
    for (std::size_t i = 0; i < wheelPieces.size(); ++i)
        if (wheelPieces[i]._weight >= r) return static_cast<int>(i);
    return 0;
}

int PickerWheel::ChooseWinnerIndex() {
    int index = GetRandomPieceIndex();
    // A draw of exactly 0 can land on a leading piece of chance 0. The replacement is picked
    // evenly among the pieces that can win, whatever their weights; if there are none, the index
    // stands.
    if (wheelPieces[static_cast<std::size_t>(index)].Chance <= 0 && !nonZeroChancesIndices.empty()) {
        const auto pick = std::uniform_int_distribution<std::size_t>(0, nonZeroChancesIndices.size() - 1)(rand);
        index = nonZeroChancesIndices[pick];
    }
    return index;
}

float PickerWheel::StopAngleFor(int index) {
    // Spin negates this angle. For piece 2 of eight the range is -106.875 to -73.125, so the disc
    // stops between 73.125 and 106.875, clear of the separators at 67.5 and 112.5.
    const float a = -static_cast<float>(pieceAngle * index);
    const float right = std::fmod(a - halfPieceAngleWithPaddings, 360.0f);
    const float left = std::fmod(a + halfPieceAngleWithPaddings, 360.0f);
    return std::uniform_real_distribution<float>(std::min(left, right), std::max(left, right))(rand);
}

int PickerWheel::PieceUnderPointer(float discAngle) const {
    const int n = static_cast<int>(wheelPieces.size());
    if (n == 0 || pieceAngle == 0) return 0;
    float a = std::fmod(discAngle, 360.0f);
    if (a < 0) a += 360.0f;
    // Rounds to the nearest piece centre. With eight pieces, a disc angle of -10 becomes 350,
    // which rounds to 8 and wraps to piece 0.
    const int k = static_cast<int>(std::lround(a / static_cast<float>(pieceAngle)));
    return ((k % n) + n) % n;
}

void PickerWheel::Spin(std::function<void()> onSpinStart, SpinEndAction onSpinEnd) {
    if (_isSpinning || wheelPieces.empty()) return;
    InitializeWheelPieces();
    _isSpinning = true;
    if (onSpinStart) onSpinStart();

    const int index = ChooseWinnerIndex();
    const float theta = StopAngleFor(index);
    // The extra 720 degrees per second are whole turns and do not move the stopping place. With
    // theta -90 and 8 seconds the end is -5670, which is sixteen turns short of 90, the angle that
    // brings piece 2 of eight to the top.
    const float end = -(theta + 720.0f * static_cast<float>(spinDuration));
    engine::Transform* disc = wheelCircle ? wheelCircle->transform() : transform();
    // The end angle is absolute, so whole turns left in the start would change the distance
    // travelled; the remainder looks the same on screen.
    const float start = std::fmod(ZAngle(disc), 360.0f);
    SetZAngle(disc, start);
    _lastMark = start;
    _indicatorOnTheLine = false;
    _spinEnd = std::move(onSpinEnd);
    _turn = engine::Tween::Value(start, end, static_cast<float>(spinDuration),
                                 [this, disc](float angle) {
                                     SetZAngle(disc, angle);
                                     OnTurnStep(angle);
                                 })
                .SetEase(engine::Ease::InOutQuart)
                .SetIgnoreTimeScale()
                .SetTarget(static_cast<engine::Object*>(this))
                .OnComplete([this, index] {
                    _isSpinning = false;
                    // The spinning flag is cleared and the callback moved out before it is called,
                    // so a callback that starts another spin is not refused and its new callback
                    // is not wiped.
                    SpinEndAction done = std::move(_spinEnd);
                    _spinEnd = nullptr;
                    // The winner is looked up by index only now, so wheelPieces must keep its size
                    // and order while the disc turns.
                    if (done) done(wheelPieces[static_cast<std::size_t>(index)]);
                });
}

void PickerWheel::OnTurnStep(float angle) {
    // Every half piece the pointer is alternately on a line and between two; crossing a line
    // ticks. A fast frame may cross several lines: each counts, one tick is heard.
    if (halfPieceAngle <= 0.0f) return;
    bool tick = false;
    // With 45-degree pieces a frame that turns 100 degrees takes four steps of 22.5, which adds
    // two to the tick count but plays one sound.
    while (std::fabs(angle - _lastMark) >= halfPieceAngle) {
        if (_indicatorOnTheLine) {
            tick = true;
            ++_ticks;
        }
        _indicatorOnTheLine = !_indicatorOnTheLine;
        _lastMark += angle < _lastMark ? -halfPieceAngle : halfPieceAngle;
    }
    if (tick && audioSource && tickAudioClip)
        audioSource->PlayOneShot(tickAudioClip, static_cast<float>(UserData::SoundStatus()));
}

void PickerWheel::ResetWheelPeiceSkin() {
    for (WheelPiece& piece : wheelPieces) piece.InitializeSkin();
}

void PickerWheel::ShowSpinWheel() {
    if (mainPanel) mainPanel->SetActive(true);
    if (!mainFrame) return;
    engine::Transform* frame = mainFrame->transform();
    // Reopening during the 0.3 s pop restarts it from zero instead of leaving two tweens on the
    // same scale.
    engine::Tween::Kill(frame);
    frame->SetLocalScale(glm::vec3(0.0f));
    mainFrame->gameObject()->SetActive(true);
    engine::TweenScale(*frame, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

// Only hides the panel: the spinning flag is left alone and is cleared when the turn completes.
void PickerWheel::ClosePanel() {
    if (mainPanel) mainPanel->SetActive(false);
}
