#pragma once

#include "LoomLib/BtnToggleView.h"

namespace LoomLib {

// The sound on/off button: shows the sound switch and starts or stops the music with it.
class BtnSoundView : public BtnToggleView {
public:
    void Click() override;
    void Start() override;
};

} // namespace LoomLib
