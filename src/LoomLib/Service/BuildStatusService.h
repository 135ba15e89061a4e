#pragma once

namespace LoomLib::Service {

// Build and scene flags that the debug aids and single-scene play consult.
class BuildStatusService {
public:
    // The development build: set by the program from --dev (tests switch it).
    static bool IsForMovieBuild();
    // A stage scene played alone, without the game scene around it.
    static bool IsSingleScene();

    // The stage a stage scene played alone prepares (the program sets it from --stage); -1 when
    // unset, which keeps the stage placed in the scene.
    static int SingleSceneStageNo();
    static void SetSingleSceneStageNo(int stageNo);
};

} // namespace LoomLib::Service
