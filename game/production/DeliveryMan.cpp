#include "game/production/DeliveryMan.h"

// Built with the deliveries.
void DeliveryMan::SendAwayDeliveryMan() {}
