' user text before the section
'Start Pravix Section
tablestart=-5
'Start Pravix Sector1
'->ProfileClass=SinSpeedCurve
'->OutputType=Formulae
'->TableLength=9
'->BaseDistance=60.5
'->ExcitationDistance=-40.25
'->MoveType=CAMBOX
'-->MoveAxis=1
'-->LinkAxis=2
'-->LinkDistance=360
'-->LinkOptions=3
'-->LinkRepeat=TRUE
'Stop Pravix Sector1
tablestart=tablestart+8
'Stop Pravix Section
' user text after the section
