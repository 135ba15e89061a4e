#pragma once

#include "LoomLib/BtnToggleView.h"

namespace LoomLib {

// The vibration on/off button: shows the vibration switch.
class BtnVibeView : public BtnToggleView {
public:
    void Click() override;
    void Start() override;
};

} // namespace LoomLib
