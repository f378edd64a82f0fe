#pragma once

class TPersonelForm;

// The personnel card's "Parmak izi ekle": the desk enrolment for the card number, modally. The
// reader is the endpoint "FPREADER" of [CihazAdresleri] in Ayarlar.ini.
void KartParmakiziBagla(TPersonelForm &kart);
