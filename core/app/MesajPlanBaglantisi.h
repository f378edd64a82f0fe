#pragma once
class TAnaForm;
class TDatalar;

// Binds the message plans to the main window: at its first activation (with the module
// present) the window creates the plan form on the program's connection; its timer runs when
// sending is on, and the form's switch keeps the data module's SMSGonderimAcik in step.
void MesajPlanlariniBagla(TAnaForm &anaForm, TDatalar &datalar);
