// The logic library gains its sources with the service layer.
