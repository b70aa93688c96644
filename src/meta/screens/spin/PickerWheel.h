#pragma once
// The prize wheel: draws its weighted pieces clockwise from the top, picks a winner by weight
// and turns the disc so the pointer stops well inside the winner, ticking once per piece.
// The turn runs on real time, unaffected by the game's time scale.

#include <functional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "meta/screens/spin/WheelPiece.h"

namespace engine {
class AudioPlayer;
struct AudioClip;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

class PickerWheel : public engine::Component {
public:
    using Prefab = std::function<engine::GameObject*(engine::Transform*)>;
    using SpinEndAction = std::function<void(WheelPiece&)>;

    engine::GameObject* mainPanel = nullptr;
    engine::RectTransform* mainFrame = nullptr;
    Prefab linePrefab;
    engine::RectTransform* linesParent = nullptr;
    engine::RectTransform* PickerWheelTransform = nullptr;
    engine::RectTransform* wheelCircle = nullptr;
    // A piece: child 0 the normal look (amount text, icon image, label text), child 1 the
    // skin look (its first child an image of the skin).
    Prefab wheelPiecePrefab;
    engine::RectTransform* wheelPiecesParent = nullptr;
    engine::AudioPlayer* audioSource = nullptr;
    const engine::AudioClip* tickAudioClip = nullptr;
    float volume = 0.5f;
    float pitch = 1.0f;  // our audio player plays at the clip's own pitch
    int spinDuration = 8;  // seconds
    float wheelSize = 1.0f;
    engine::SpritePtr defaultSprite;
    std::vector<WheelPiece> wheelPieces;  // clockwise from the top
    glm::vec2 pieceMinSize{81.0f, 146.0f};
    glm::vec2 pieceMaxSize{144.0f, 213.0f};
    int piecesMin = 2;
    int piecesMax = 12;
    int pieceAngle = 0;  // degrees, whole numbers
    float halfPieceAngle = 0.0f;
    float halfPieceAngleWithPaddings = 0.0f;
    double accumulatedWeight = 0.0;
    std::mt19937_64 rand;
    std::vector<int> nonZeroChancesIndices;

    bool IsSpinning() const { return _isSpinning; }

    void Awake() override;
    void Start() override;

    void ShowSpinWheel();
    void ClosePanel();
    // Ignored while a spin runs.
    void Spin(std::function<void()> onSpinStart, SpinEndAction onSpinEnd);
    void ResetWheelPeiceSkin();
    void OnSpinStart(std::function<void()> action) { onSpinStartEvent = std::move(action); }
    void OnSpinEnd(SpinEndAction action) { onSpinEndEvent = std::move(action); }

    void InitializeWheelPieces();
    void Generate();
    void DrawPiece(int index);
    engine::GameObject* InstantiatePiece();
    void CalculateWeightsAndIndices();
    int GetRandomPieceIndex();
    // The winner of a spin: by weight, and never a piece of chance 0 while another can win.
    int ChooseWinnerIndex();
    void SetupAudio();
    // The z angle (degrees, before the extra turns) the disc stops at for piece `index`.
    float StopAngleFor(int index);
    // Index of the piece under the pointer for a disc z angle.
    int PieceUnderPointer(float discAngle) const;
    int ticksPlayed() const { return _ticks; }

    std::function<void()> onSpinStartEvent;
    SpinEndAction onSpinEndEvent;

private:
    void OnTurnStep(float angle);
    bool _isSpinning = false;
    bool _initialized = false;
    bool _indicatorOnTheLine = false;
    float _lastMark = 0.0f;
    int _ticks = 0;
    glm::vec2 _pieceSize{0.0f};
    SpinEndAction _spinEnd;
    engine::Tween _turn;
};
