'Start Pravix Section
tablestart=1000
'Start Pravix Sector1
'->ProfileClass=OffsetSinSpeedCurve
'->OutputType=Points
'->TableLength=10
'->BaseDistance=-10
'->ExcitationDistance=33.3
'->LeadIn%=5
'->LeadOut%=5
'->MoveType=None
'Stop Pravix Sector1
tablestart=tablestart+9
'Stop Pravix Section
