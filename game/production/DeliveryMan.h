#pragma once
// The courier who brings an animal's egg. So far only what the player's taking of the egg calls;
// the deliveries fill in the rest.
#include "engine/core/Component.h"

class DeliveryMan : public engine::Component {
public:
    // The player took the delivery: the courier leaves.
    virtual void SendAwayDeliveryMan();
};
