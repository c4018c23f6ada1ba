'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=OffsetSinSpeedConstCurve
'->OutputType=Formulae
'->TableLength=15
'->BaseDistance=20
'->ExcitationDistance=80
'->LeadIn%=20
'->LeadOut%=20
'->IdleIn%=10
'->IdleOut%=10
'->MoveType=CAMBOX
'-->MoveAxis=0
'-->LinkAxis=1
'-->LinkDistance=90
'-->LinkOptions=0
'-->LinkRepeat=FALSE
'Stop Pravix Sector1
tablestart=tablestart+14
'Stop Pravix Section
